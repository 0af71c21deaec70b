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

// Texts of the dialog parts: always plain text, since titles and messages may come from the user or the server.
class OvDialogText final
{
public:
    static QLabel *label(const QString &text, const QFont &font, QColor color, Qt::Alignment alignment, bool wrap,
        QWidget *parent = nullptr);

private:
    OvDialogText() = delete;
};
