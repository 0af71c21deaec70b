#pragma once

#include <QStringList>

#include "widgets/ov_view/ov_stateless_view.h"

// The sheet "内置图片" of built-in background pictures, 62 by 62 cells wrapped 10 apart. A tap makes the picture
// the background of the shown mode; the sheet stays open so pictures can be tried in turn.
class EditorBgInnerDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBgInnerDialog)

public:
    static constexpr int sheetHeight = 500;
    static constexpr int cellSize = 62;
    static constexpr int gap = 10;

    explicit EditorBgInnerDialog(QWidget *parent = nullptr);

    // "assets/papers/祥云_landscape.png", then "assets/papers/inner/01.png" to ".../18.png".
    static QStringList pictures();
    // Shows the sheet with a transparent barrier and no animation; returns at once.
    static void showSheet();

    QWidget *buildItem(const QString &path);

protected:
    QWidget *onBuild() override;
};

// Cells of one size wrapped into rows with a fixed gap; as high as its rows.
class EditorWrap final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorWrap)

public:
    EditorWrap(QList<QWidget *> cells, QSize cell, int gap, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columns(int width) const;

    QList<QWidget *> m_cells;
    QSize m_cell;
    int m_gap;
};
