#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextEdit>

class QLabel;
class QWidget;

// A block of plain text with a line height (a factor of the font size), as tall as its lines at the width it
// is given. Selectable text offers the standard copy menu.
class OvDialogParagraph final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogParagraph)

public:
    OvDialogParagraph(const QString &text, const QFont &font, QColor color, qreal lineHeight, Qt::Alignment alignment,
        bool selectable, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class OvTextEditingController;
class OvTextField;

// A text of any length shown read-only in the editor's text field, which scrolls through it and lays out only the
// lines it shows (a paragraph of many thousands of characters in pieces): opens at once for a whole chapter, where
// a paragraph laid out whole would take seconds. As tall as its lines up to `maxHeight`, lower where the dialog has
// less room. Selectable text can be selected with the mouse and the keys and copied.
class OvDialogLongText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogLongText)

public:
    OvDialogLongText(const QString &text, qreal fontSize, QColor color, qreal lineHeight, int maxHeight,
        bool selectable = false, QWidget *parent = nullptr);

    OvTextField *field() const { return m_field; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    OvTextEditingController *m_controller = nullptr;
    OvTextField *m_field = nullptr;
    int m_maxHeight = 0;
};

// Texts of the dialog parts: always plain text, since titles and messages may come from the user or the server.
class OvDialogText final
{
public:
    static QLabel *label(const QString &text, const QFont &font, QColor color, Qt::Alignment alignment, bool wrap,
        QWidget *parent = nullptr);

private:
    OvDialogText() = delete;
};
