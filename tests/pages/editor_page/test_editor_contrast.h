#pragma once

#include <memory>

#include <QObject>

struct EditorFixture;
class OvEditor;
class QSize;
class QString;

// The editing screen's text over every theme and every effect over each picture theme: the text colour must stand
// out from the background behind the text box, at window sizes in both orientations.
class TestEditorContrast final : public QObject
{
    Q_OBJECT

public:
    TestEditorContrast();
    ~TestEditorContrast() override;

private slots:
    void init();
    void cleanup();

    void textIsReadableOverEveryBackground_data();
    void textIsReadableOverEveryBackground();
    void scrollBarLeavesTheGroundClear_data();
    void scrollBarLeavesTheGroundClear();

private:
    OvEditor *openFirstChapter(const QString &text, QSize size);

    std::unique_ptr<EditorFixture> m_f;
};
