#pragma once

#include <QObject>

// The base of every screen's logic object: a QObject without widgets that holds the screen's observable state.
// The registry owns it from registration on; onInit runs at once, onClose when the registry lets it go.
class LogicBase : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogicBase)

public:
    explicit LogicBase(QObject *parent = nullptr);
    ~LogicBase() override;

    // The tag it was registered under (empty for a registration by type alone).
    QString tag() const { return m_tag; }
    bool isPermanent() const { return m_permanent; }
    bool isClosed() const { return m_closed; }

protected:
    friend class LogicRegistry;

    // Runs right after registration.
    virtual void onInit() { }
    // Runs once when the registry releases the object; the object is deleted on the next turn of the event loop.
    virtual void onClose() { }

private:
    QString m_tag;
    bool m_permanent = false;
    bool m_closed = false;
};
