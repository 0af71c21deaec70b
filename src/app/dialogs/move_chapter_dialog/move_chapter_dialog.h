#pragma once

#include "core/database/article/article.h"
#include "widgets/ov_view/ov_stateless_view.h"

class MoveChapterDialogLogic;

// "移动至分卷": moves one chapter last into the chosen volume, or out of every volume.
class MoveChapterDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoveChapterDialog)

public:
    explicit MoveChapterDialog(const Article &article, QWidget *parent = nullptr);

    const Article &article() const { return m_article; }
    MoveChapterDialogLogic *logic();

protected:
    QWidget *onBuild() override;

private:
    Article m_article;
    MoveChapterDialogLogic *m_logic = nullptr;
};
