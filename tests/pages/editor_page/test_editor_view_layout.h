#pragma once

#include <memory>

#include <QImage>
#include <QObject>

struct EditorFixture;
class OvEditor;

// The editing view of the desktop screen as the writer sees it, measured on the pixels of the real screen: where
// the text reaches, how title and body scroll together, where the lined paper's rules lie.
class TestEditorViewLayout final : public QObject
{
    Q_OBJECT

public:
    TestEditorViewLayout();
    ~TestEditorViewLayout() override;

private slots:
    void init();
    void cleanup();

    void textReachesTheBottomOfTheView_data();
    void textReachesTheBottomOfTheView();
    void findBarLeavesTheLastParagraphInView();
    void typingKeepsTheBlankUnderTheCaret();
    void titleScrollsWithTheBody_data();
    void titleScrollsWithTheBody();
    void titleComesBackWithTheBodyStart_data();
    void titleComesBackWithTheBodyStart();
    void scrollBarFollowsTheWholeChapter();
    void lineHeightIsTheFontSizeTimesTheSpacing();
    void rulesLieBetweenTheLines();

private:
    OvEditor *openChapter(int index, const QString &text);
    QImage shot(OvEditor *editor, const QString &name) const;

    std::unique_ptr<EditorFixture> m_f;
};
