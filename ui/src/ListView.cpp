/*
 * Keeps a list's columns, its rows and the selected row. m_items owns the rows in order, m_byKey
 * finds those with a key, m_selected points at one of them, and each row stores its own position
 * counted from 1; adding, removing and clearing must keep these in step. Row changes go out
 * through m_rowsChanged, column changes through NotifyChanged, and a row reports new text through
 * ItemChanged. Rows are not part of the saved design, so restoring it drops them.
 */
#include "zent/ui/ListView.h"

#include "zent/ui/UiError.h"

namespace zent::ui {

ListItem::ListItem(ListView& view, std::string key, std::string text)
    : m_view(view), m_key(std::move(key)), m_text(std::move(text)) {}

// ListView keeps this number current, so no search is needed.
int ListItem::Index() const { return m_position; }

const std::string& ListItem::Text() const {
    m_view.TouchView();
    return m_text;
}

void ListItem::SetText(std::string text) {
    m_view.TouchView();
    if (m_text == text) return;
    m_text = std::move(text);
    m_view.ItemChanged(*this);
}

std::string ListItem::SubItem(int i) const {
    m_view.TouchView();
    if (i < 1) throw InvalidPropertyValue("sub-item index must be 1 or more");
    // Sub-items count from 1, so sub-item 1 lies in slot 0. One that was never set reads as empty.
    const auto slot = static_cast<size_t>(i - 1);
    return slot < m_subItems.size() ? m_subItems[slot] : std::string();
}

void ListItem::SetSubItem(int i, std::string text) {
    m_view.TouchView();
    if (i < 1) throw InvalidPropertyValue("sub-item index must be 1 or more");
    const auto slot = static_cast<size_t>(i - 1);
    // Setting sub-item 3 on a row that has one fills slot 1 with an empty text on the way.
    if (slot >= m_subItems.size()) m_subItems.resize(slot + 1);
    // Setting an empty text on a new slot ends here without a notice, since it reads the same as
    // before.
    if (m_subItems[slot] == text) return;
    m_subItems[slot] = std::move(text);
    m_view.ItemChanged(*this);
}

bool ListItem::Selected() const { return m_view.SelectedItem() == this; }

ListView::ListView(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kWindowBackground, kWindowText) {
    KeepDesign(m_columns);
}

void ListView::AddColumn(std::string text, int widthTwips) {
    if (widthTwips < 0) throw InvalidPropertyValue(Name() + ": column width below 0");
    Touch();
    m_columns.now.push_back({std::move(text), widthTwips});
    NotifyChanged();
}

void ListView::SetColumnWidths(const std::vector<int>& widthsTwips) {
    if (widthsTwips.size() != m_columns.now.size())
        throw InvalidPropertyValue(Name() + ": not one width for each column");
    // All widths are checked before the first is stored, so one bad value leaves every column
    // unchanged.
    for (int width : widthsTwips)
        if (width < 0) throw InvalidPropertyValue(Name() + ": column width below 0");
    Touch();
    for (std::size_t i = 0; i < widthsTwips.size(); ++i) m_columns.now[i].Width = widthsTwips[i];
    NotifyChanged();
}

void ListView::ClearColumns() {
    Touch();
    m_columns.now.clear();
    NotifyChanged();
}

int ListView::ColumnCount() const {
    Touch();
    return static_cast<int>(m_columns.now.size());
}

const ColumnHeader& ListView::Column(int i) const {
    // Columns count from 1, and ColumnCount touches the control before the columns are read.
    if (i < 1 || i > ColumnCount())
        throw ElementNotFound(Name() + ": no column " + std::to_string(i));
    return m_columns.now[static_cast<size_t>(i - 1)];
}

ListItem& ListView::AddItem(std::string text, std::string key) {
    Touch();
    // An empty key means no key, so any number of rows may have it; other keys must be unique.
    if (!key.empty() && FindItem(key) != nullptr)
        throw DuplicateKey(Name() + ": the key \"" + key + "\" is already in the list");
    m_items.push_back(std::unique_ptr<ListItem>(new ListItem(*this, std::move(key), std::move(text))));
    ListItem& added = *m_items.back();
    // Taken after the row is in the list, so the first row gets position 1.
    added.m_position = static_cast<int>(m_items.size());
    // The map can hold a plain pointer because the row lives in its own allocation and does not
    // move when m_items grows.
    if (!added.Key().empty()) m_byKey.emplace(added.Key(), &added);
    // Sent last, so listeners find the row with its position and key in place.
    m_rowsChanged.Emit({RowChange::What::Added, added.m_position});
    return added;
}

int ListView::ItemCount() const {
    Touch();
    return static_cast<int>(m_items.size());
}

ListItem& ListView::Item(int index) const {
    // ItemCount touches the control, so rows added by load code are counted.
    if (index < 1 || index > ItemCount())
        throw ElementNotFound(Name() + ": no item " + std::to_string(index));
    return *m_items[static_cast<size_t>(index - 1)];
}

ListItem& ListView::Item(const std::string& key) const {
    ListItem* item = FindItem(key);
    if (item == nullptr) throw ElementNotFound(Name() + ": no item with the key \"" + key + "\"");
    return *item;
}

ListItem* ListView::FindItem(const std::string& key) const {
    Touch();
    if (key.empty()) return nullptr;
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

void ListView::RemoveItem(int index) {
    ListItem& item = Item(index);
    // The selection and the key must be dropped while the row still exists; the erase below
    // destroys it and leaves the item reference dangling.
    if (m_selected == &item) m_selected = nullptr;
    if (!item.Key().empty()) m_byKey.erase(item.Key());
    m_items.erase(m_items.begin() + (index - 1));
    // The rows behind the gap move up by one: removing row 2 of 4 turns 3 and 4 into 2 and 3.
    for (auto later = m_items.begin() + (index - 1); later != m_items.end(); ++later)
        --(*later)->m_position;
    // The index is the position the row had before it was removed.
    m_rowsChanged.Emit({RowChange::What::Removed, index});
}

void ListView::RemoveItem(const std::string& key) { RemoveItem(Item(key).Index()); }

void ListView::ClearItems() {
    Touch();
    ForgetRows();
    m_rowsChanged.Emit({RowChange::What::Cleared, 0});
}

// Emits nothing itself: ClearItems reports the change afterwards, and a restore is followed by the
// control's own change notice.
void ListView::ForgetRows() {
    m_items.clear();
    m_byKey.clear();
    m_selected = nullptr;
}

ListItem* ListView::SelectedItem() const {
    Touch();
    return m_selected;
}

void ListView::SetSelectedItem(ListItem* item) {
    // A null item is allowed and clears the selection. A row of another list is refused, because
    // this list could not reset the pointer when that row goes away.
    if (item != nullptr && &item->m_view != this)
        throw InvalidPropertyValue(Name() + ": the item belongs to another list");
    Assign(m_selected, item);
}

bool ListView::UserSelectItem(int index) {
    if (!CanTakeUserInput()) return false;
    // A position outside the list throws rather than returning false, which means only that input
    // is not accepted.
    ListItem& item = Item(index);
    SetSelectedItem(&item);
    // Runs even if the row was already selected, so repeated clicks are heard.
    if (OnItemClick) OnItemClick(item);
    return true;
}

bool ListView::UserClearSelection() {
    if (!CanTakeUserInput()) return false;
    SetSelectedItem(nullptr);
    return true;
}

bool ListView::UserMouseDown(MouseButton button, int shift, int x, int y) {
    if (!CanTakeUserInput()) return false;
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
    return true;
}

// Unloading puts the columns back and then emits Changed(), which re-reads everything.
void ListView::DesignRestored() { ForgetRows(); }

}  // namespace zent::ui
