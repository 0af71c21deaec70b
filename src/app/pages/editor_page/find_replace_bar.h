#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateful_view.h"

class BookLogic;
class OvTextEditingController;
class OvTextField;
class TagLogic;

// The find and replace bar of the open book, above the editing views: the find field with the counter of the
// current tab, the replace-row switch, next, previous and close; under it, while the replace row is on, the
// replace field and "替换", "替换全文", "替换全书". Shown only while the bar's logic says so. Every command acts on
// the current tab and does nothing while none is open.
class FindReplaceBar final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindReplaceBar)

public:
    static constexpr int fieldHeight = 28;
    static constexpr int buttonSize = 26;
    static constexpr int iconSize = 18;
    static constexpr int rowGap = 6;

    explicit FindReplaceBar(BookLogic *bookLogic, QWidget *parent = nullptr);
    ~FindReplaceBar() override;

    OvTextField *findField() const { return m_findField; }
    OvTextField *replaceField() const { return m_replaceField; }
    // "n/m" of the current tab, or "" while none is open.
    static QString counterOf(TagLogic *tag);
    // A text button is 48 wide for a two-character label, else 56.
    static int textButtonWidth(const QString &label) { return label.size() == 2 ? 48 : 56; }
    // Laid on an area that paints the bar colour under the bar and chooses colours that read over what lies beneath:
    // the bar paints no ground of its own and writes its hints in the area's hint shade.
    void setOnMeasuredArea();
    // The fields take the colours shown now (the area calls this whenever it changes them).
    void restyle();

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildFindRow();
    QWidget *buildReplaceRow();
    TagLogic *current() const;
    void findInCurrent();

    QPointer<BookLogic> m_bookLogic;
    OvTextEditingController *m_findController;
    OvTextEditingController *m_replaceController;
    QPointer<OvTextField> m_findField;
    QPointer<OvTextField> m_replaceField;
    bool m_onMeasuredArea = false;
};
