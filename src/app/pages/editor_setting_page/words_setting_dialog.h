#pragma once

#include "core/database/article/article.h"
#include "widgets/ov_dialog/ov_bottom_dialog.h"

// The sheet "本章字数": the counts of one chapter split into text and punctuation, and the switch that decides
// whether the program shows a chapter's word number without punctuation. The counts are those of the chapter as it
// was read when the sheet opened; only the switch follows its setting.
class WordsSettingDialog final : public OvBottomDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordsSettingDialog)

public:
    explicit WordsSettingDialog(const Article &article, QWidget *parent = nullptr);

    const Article &article() const { return m_article; }

    // The values of the three rows. A row whose total is below its text count (an older version, a bad sync)
    // shows no punctuation rather than a negative count.
    static QString textLabel(const Article &article);
    static QString punctuationLabel(const Article &article);
    static QString totalLabel(const Article &article);

protected:
    QString title() const override;
    QWidget *buildBody() override;

private:
    Article m_article;
};
