#pragma once
// The shape of a service that is not built yet: it holds its read-bean, registers for
// nothing and answers every request with "not available". Each stand-in derives from
// it with the service's interface and read-bean; the real service replaces the
// stand-in's files and nothing else.
template <class Interface, class Bean>
class OvServicePlaceholder : public Interface {
public:
    OvServiceBeanBase *GetBeanForUiRead() const override { return &m_Bean; }
    bool Init() override { return true; }
    bool Deinit() override { return true; }

private:
    mutable Bean m_Bean;
};
