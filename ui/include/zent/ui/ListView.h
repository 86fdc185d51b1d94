// A report-style list view: column headers with widths, and rows (items) with a text, an
// optional unique key and sub-items.
//
// Items and sub-items are 1-based as the list view numbers them: Item(1) is the first row,
// SubItem(1) the text of the second column. A reference to an item stays valid until the
// item is removed or the list is cleared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zent/ui/Control.h"

namespace zent::ui {

class ListView;

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// What happened to the rows, so that a front end showing a long table redraws only that:
// row `index` (1-based) was added, changed its text or a sub-item, or was removed (the rows
// after it move up by one); or every row went.
struct RowChange {
    enum class What { Added, Changed, Removed, Cleared };
    What what = What::Cleared;
    int index = 0;  // 0 for Cleared
    bool operator==(const RowChange&) const = default;
};

struct ColumnHeader {
    std::string Text;
    int Width = 0;  // twips
    bool operator==(const ColumnHeader&) const = default;
};

class ListItem {
public:
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    int Index() const;  // 1-based position in the list
    const std::string& Key() const { return m_key; }
    const std::string& Text() const;
    void SetText(std::string text);
    // Sub-item i (1-based). Reading one never set gives ""; i below 1 throws
    // InvalidPropertyValue.
    std::string SubItem(int i) const;
    void SetSubItem(int i, std::string text);
    bool Selected() const;

private:
    friend class ListView;
    ListItem(ListView& view, std::string key, std::string text);

    ListView& m_view;
    int m_position = 0;  // 1-based; the list keeps it up to date
    std::string m_key;
    std::string m_text;
    std::vector<std::string> m_subItems;
};

class ListView : public Control {
public:
    ListView(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::ListView; }

    // --- column headers ---
    void AddColumn(std::string text, int widthTwips);
    void ClearColumns();
    int ColumnCount() const;
    const ColumnHeader& Column(int i) const;  // 1-based; ElementNotFound out of range
    // All the columns' widths at once (one change for the view), in column order; a count that
    // is not the column count, or a width below 0, is an InvalidPropertyValue.
    void SetColumnWidths(const std::vector<int>& widthsTwips);

    // --- items ---
    // Adds a row at the end. A non-empty key that another row has throws DuplicateKey and
    // adds nothing; an empty key means the row has none.
    ListItem& AddItem(std::string text, std::string key = {});
    int ItemCount() const;
    ListItem& Item(int index) const;               // 1-based; ElementNotFound out of range
    ListItem& Item(const std::string& key) const;  // ElementNotFound when no row has it
    ListItem* FindItem(const std::string& key) const;  // nullptr when no row has it
    void RemoveItem(int index);                    // ElementNotFound out of range
    void RemoveItem(const std::string& key);       // ElementNotFound when no row has it
    void ClearItems();

    // The selected row, nullptr for none. Selecting in code runs nothing.
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);

    // What a person does: click a row (selects it, runs OnItemClick), or press a mouse
    // button over the list (x, y in twips from the list's top-left corner; runs OnMouseDown).
    bool UserSelectItem(int index);
    bool UserMouseDown(MouseButton button, int shift, int x, int y);
    // A person clears the selection (a Ctrl+click on the selected row, a click below the
    // rows): nothing is selected afterwards, and no handler runs.
    bool UserClearSelection();

    std::function<void(ListItem&)> OnItemClick;
    std::function<void(MouseButton button, int shift, int x, int y)> OnMouseDown;

    // Rows added, changed, removed or cleared. These do not emit Changed(), which stays for
    // the columns, the selection and the common properties; a change of the selection that
    // comes with a removal or a clear is told by the row notice alone.
    BasicSignal<const RowChange&>& RowsChanged() { return m_rowsChanged; }

protected:
    // Design state is the columns and the colours; rows are never part of it.
    void DesignRestored() override;

private:
    friend class ListItem;
    void ItemChanged(const ListItem& item) {
        m_rowsChanged.Emit({RowChange::What::Changed, item.m_position});
    }
    void TouchView() const { Touch(); }
    void ForgetRows();

    Designed<std::vector<ColumnHeader>> m_columns;
    std::vector<std::unique_ptr<ListItem>> m_items;
    // Rows by key, so that filling a long table does not search it for every new key.
    std::unordered_map<std::string, ListItem*> m_byKey;
    ListItem* m_selected = nullptr;
    BasicSignal<const RowChange&> m_rowsChanged;
};

}  // namespace zent::ui
