// A piece of state that a form puts back to its design-time value when it unloads.
#pragma once

namespace zent::ui {

class DesignPart {
public:
    virtual ~DesignPart() = default;
    virtual void Save() = 0;
    virtual void Restore() = 0;
};

template <class T>
class Designed final : public DesignPart {
public:
    T now{};
    void Save() override { m_design = now; }
    void Restore() override { now = m_design; }

private:
    T m_design{};
};

}  // namespace zent::ui
