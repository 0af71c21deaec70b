/*
 * Builds the sheet of built-in pictures and the grid that wraps its cells. onBuild() turns each
 * path from pictures() into a tappable cell through buildItem() and gives all the cells to one
 * EditorWrap, framed under the sheet's title. A tap only passes the path on to EditorThemeUtils.
 * EditorWrap derives its columns from the width both when asked for its height and when it is
 * resized, so the reserved height and the placed rows agree.
 */
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"

#include <QVBoxLayout>

#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_sheet_title.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_image.h"

EditorBgInnerDialog::EditorBgInnerDialog(QWidget *parent)
    : OvStatelessView(parent)
{
    setFixedHeight(sheetHeight);
}

QStringList EditorBgInnerDialog::pictures()
{
    QStringList list{QString::fromUtf8(EditorBgEffects::cloudsPicture)};
    for (int i = 1; i <= 18; ++i)
        list.append(QString::fromUtf8(EditorBgEffects::innerPictureFolder)
            + QStringLiteral("%1.png").arg(i, 2, 10, QLatin1Char('0')));
    return list;
}

void EditorBgInnerDialog::showSheet()
{
    EditorSettingControls::showSheet(new EditorBgInnerDialog);
}

QWidget *EditorBgInnerDialog::buildItem(const QString &path)
{
    auto *image = new OvImage(path);
    image->setFit(OvImage::Fit::Fill);
    image->setFixedSize(cellSize, cellSize);
    // The path is captured by value, because the list it refers to is gone by the time of a tap.
    auto *cell = new OvContainer({.child = image, .width = cellSize, .height = cellSize, .onTap = [path] {
                                      TaskUtils::fireAndForget(
                                          EditorThemeUtils::setEditorBg(path), QStringLiteral("built-in picture"));
                                  }});
    cell->setObjectName(path);
    return cell;
}

QWidget *EditorBgInnerDialog::onBuild()
{
    QList<QWidget *> cells;
    for (const QString &path : pictures())
        cells.append(buildItem(path));
    auto *wrap = new EditorWrap(cells, QSize(cellSize, cellSize), gap);
    auto *inner = new QWidget;
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(16, 0, 16, 16);
    innerLayout->addWidget(wrap);
    innerLayout->addStretch(1);
    return EditorSheetTitle::frame(colors(), QStringLiteral("内置图片"), 15, inner);
}

EditorWrap::EditorWrap(QList<QWidget *> cells, QSize cell, int gap, QWidget *parent)
    : QWidget(parent)
    , m_cells(std::move(cells))
    , m_cell(cell)
    , m_gap(gap)
{
    // The wrap becomes the parent and so the owner of the cells. Their size is set once here; only
    // their places change later.
    for (QWidget *c : std::as_const(m_cells)) {
        c->setParent(this);
        c->resize(m_cell);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int EditorWrap::columns(int width) const
{
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: 350 gives 360 /
    // 72 = 5 columns, 349 gives 4. At least one column keeps the divisions by it valid.
    return qMax(1, (width + m_gap) / (m_cell.width() + m_gap));
}

int EditorWrap::heightForWidth(int width) const
{
    const int cols = columns(width);
    // Rounds up, so a part-filled row counts: 19 cells in 5 columns make 23 / 5 = 4 rows, 4 * 62 +
    // 3 * 10 = 278 high. No cells give height 0.
    const int rows = int((m_cells.size() + cols - 1) / cols);
    return rows > 0 ? rows * m_cell.height() + (rows - 1) * m_gap : 0;
}

QSize EditorWrap::sizeHint() const
{
    const int width = 5 * m_cell.width() + 4 * m_gap;
    return QSize(width, heightForWidth(width));
}

void EditorWrap::resizeEvent(QResizeEvent *)
{
    // Cell 7 in 5 columns goes to row 1, column 2, which is x = 144, y = 72.
    const int cols = columns(width());
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = i / cols;
        const int col = i % cols;
        m_cells.at(i)->move(col * (m_cell.width() + m_gap), row * (m_cell.height() + m_gap));
    }
}
