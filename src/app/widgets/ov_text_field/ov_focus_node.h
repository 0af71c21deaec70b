#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

// The focus of one text field, held by the logic that owns the field's controller. A node with
// tabInsertsIndent takes Tab and Shift+Tab while it has the focus and hands them to its tab handler (the chapter
// body inserts a paragraph indent there); the key is consumed even when no handler is set. Without the flag,
// Tab moves the focus as usual. A Tab with Ctrl, Alt or Meta is never the field's: it goes on to the window.
class OvFocusNode final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvFocusNode)

public:
    explicit OvFocusNode(bool tabInsertsIndent = false, QObject *parent = nullptr);

    bool tabInsertsIndent() const { return m_tabInsertsIndent; }
    bool hasFocus() const;
    void requestFocus();
    void unfocus();
    void setTabHandler(std::function<void()> handler) { m_tabHandler = std::move(handler); }

    // For OvTextField.
    void attach(QWidget *widget);
    void handleTab();
    void notifyFocus(bool hasFocus);

Q_SIGNALS:
    void focusChanged(bool hasFocus);

private:
    bool m_tabInsertsIndent;
    QPointer<QWidget> m_widget;
    std::function<void()> m_tabHandler;
};
