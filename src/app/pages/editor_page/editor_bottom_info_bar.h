#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

class BookLogic;

// The line under the phone editing area with "《book》" at the left and the current chapter's name at the right,
// in the editor's font. Shown only while its layout setting is on, no on-screen keyboard is up and the find bar is
// hidden.
class EditorBottomInfoBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBottomInfoBar)

public:
    static constexpr int barHeight = 24;
    static constexpr int textGap = 16;

    explicit EditorBottomInfoBar(BookLogic *bookLogic, QWidget *parent = nullptr);

    bool isShown() const { return m_shown; }
    QWidget *buildText(const QString &text, Qt::Alignment alignment);

protected:
    QWidget *onBuild() override;

private:
    QPointer<BookLogic> m_bookLogic;
    bool m_shown = false;
};
