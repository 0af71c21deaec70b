#pragma once

#include <QObject>
#include <QString>

#include "core/utils/observable.h"

class OvFocusNode;

// The state of the find and replace bar of the open book. GUI thread.
class FindBarLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindBarLogic)

public:
    explicit FindBarLogic(QObject *parent = nullptr);

    Observable<bool> &isVisible() { return m_isVisible; }
    // The bar shows its replace row while set.
    Observable<bool> &isShowReplace() { return m_isShowReplace; }
    Observable<QString> &findText() { return m_findText; }
    Observable<QString> &replaceText() { return m_replaceText; }
    // The focus of the bar's two fields; the bar's view attaches them.
    OvFocusNode *findFocusNode() const { return m_findFocusNode; }
    OvFocusNode *replaceFocusNode() const { return m_replaceFocusNode; }

    // Shows the bar; its find field asks for the focus 50 ms later.
    void show();
    // Clears both fields and hides the bar.
    void hide();

Q_SIGNALS:
    void findFocusRequested();
    // The shown bar is about to be hidden; its fields and the current match are still as they were.
    void aboutToHide();

private:
    Observable<bool> m_isVisible{false};
    Observable<bool> m_isShowReplace{false};
    Observable<QString> m_findText;
    Observable<QString> m_replaceText;
    OvFocusNode *m_findFocusNode = nullptr;
    OvFocusNode *m_replaceFocusNode = nullptr;
};
