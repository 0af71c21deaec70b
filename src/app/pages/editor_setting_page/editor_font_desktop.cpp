/*
 * Builds the desktop font panel as a single OvObx block that is made anew when a watched value
 * changes. The controls write to the settings and are then redrawn from them, so the settings hold
 * the state and not the widgets. A control can therefore be replaced while work it started is
 * still running, and code that reaches for one later holds it by QPointer. The family goes through
 * storeFamily() because a font can be refused; the other values are stored directly.
 */
#include "pages/editor_setting_page/editor_font_desktop.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/color_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/editor_setting_page/editor_color_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_drop_down/ov_drop_down.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

constexpr int toggleGap = 18;

// Both parameters are taken by value: they then live in the coroutine's own frame, where a
// reference could dangle across the wait. The box may be deleted by a rebuild meanwhile, which
// turns the QPointer null.
QCoro::Task<> storeFamily(QString entry, QPointer<QComboBox> box)
{
    // On refusal the box is set back by looking up the stored entry in the item data. An entry
    // that is not listed gives -1, which shows no choice.
    const bool chosen = co_await FontSettingUtils::chooseEditorFont(std::move(entry));
    // A refused font leaves the previous choice shown.
    if (!chosen && box)
        box->setCurrentIndex(box->findData(SettingUtils::editorFontFamily().getValue()));
}

// The value is read at the tap and not taken from the last build, so the flip starts from what is
// stored.
void flip(BoolSetting &setting)
{
    TaskUtils::fireAndForget(setting.setValue(!setting.getValue()), QStringLiteral("font"));
}

// A drop-down of the font panel; choosing from its list leaves the keyboard focus in the chapter.
OvDropDown *panelDropDown(const QString &name)
{
    auto *box = new OvDropDown(OvDropDown::Look::Boxed);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

EditorFontDesktop::EditorFontDesktop(BookLogic *logic, QWidget *parent)
    : EditorBaseDialog(parent)
    , m_logic(logic)
{ }

QString EditorFontDesktop::getTitle() const
{
    return QStringLiteral("字体");
}

QList<double> EditorFontDesktop::getFontSizeList()
{
    QList<double> sizes;
    // Counting in halves keeps each size exact in a double: 8 gives 4.0, 35 gives 17.5 and 72
    // gives 36.0, 65 sizes in all. The lookup of the stored size by equality depends on this.
    for (int i = 8; i <= 72; ++i)
        sizes.append(i / 2.0);
    return sizes;
}

QString EditorFontDesktop::sizeEntryText(double size)
{
    return QString::number(size, 'f', 1) + QLatin1Char(' ')
        + (size == SettingUtils::defEditorFontSize ? QStringLiteral("默认") : QString());
}

QString EditorFontDesktop::familyEntryText(const QString &entry)
{
    // An empty entry stands for the system font and has no name to split off, so it is answered
    // first.
    if (entry.isEmpty())
        return QStringLiteral("默认字体");
    return FontSettingUtils::splitEntry(entry).first;
}

QWidget *EditorFontDesktop::buildWidgets()
{
    // The block captures a copy of the QPointer, so a rebuild after the book's logic is gone sees
    // null and not a dangling pointer.
    return new OvObx([logic = m_logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme theme = obx.colors();
        // Without a book the list is the system font alone, as one empty entry.
        const QStringList families = logic ? obx.watch(logic->fontFamilies()) : QStringList{QString()};
        const QString family = obx.watch(SettingUtils::editorFontFamily().observable());
        // The result is dropped on purpose: watching is enough to rebuild the panel when this
        // value changes.
        obx.watch(FontSettingUtils::editorFontFamily());
        const double size = obx.watch(SettingUtils::editorFontSize().observable());
        // The swatch gets its colour from EditorThemeUtils further down, so both colour settings
        // are watched here for a change of either to redraw it.
        obx.watch(SettingUtils::editorFontColor().observable());
        obx.watch(SettingUtils::editorFontColorDark().observable());
        const OvFontWeight weight = obx.watch(SettingUtils::ovFontWeight().observable());
        const bool italic = obx.watch(SettingUtils::editorFontItalic().observable());
        const bool underline = obx.watch(SettingUtils::editorFontUnderline().observable());

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(15, 5, 15, 10);
        layout->setSpacing(12);

        OvDropDown *familyBox = panelDropDown(QStringLiteral("family"));
        // The whole entry goes in as item data beside the shortened text. Storing and findData()
        // work on the data, so the shown name can change without affecting what is stored.
        for (const QString &entry : families)
            familyBox->addItem(familyEntryText(entry), entry);
        // A stored family that is not listed (a font file stored by the picker) leaves no entry chosen.
        familyBox->setCurrentIndex(int(families.indexOf(family)));
        // activated fires for the user's choice only. With currentIndexChanged, setting the index
        // in code, as storeFamily() does after a refusal, would start another store.
        QObject::connect(familyBox, qOverload<int>(&QComboBox::activated), familyBox, [familyBox](int index) {
            const QString entry = index >= 0 ? familyBox->itemData(index).toString() : QString();
            TaskUtils::fireAndForget(storeFamily(entry, familyBox), QStringLiteral("font family"));
        });
        layout->addWidget(familyBox);

        OvDropDown *sizeBox = panelDropDown(QStringLiteral("size"));
        const QList<double> sizes = getFontSizeList();
        for (const double s : sizes)
            sizeBox->addItem(sizeEntryText(s), s);
        // The closed box shows the bare number, "16.0", without the default mark of the list. The
        // sizes are copied because this function outlives the build, and value() accepts an index
        // of -1.
        sizeBox->closedText = [sizes](int index) { return QString::number(sizes.value(index), 'f', 1); };
        // A stored size that is not a listed half step gives -1 and leaves no entry chosen.
        sizeBox->setCurrentIndex(int(sizes.indexOf(size)));
        QObject::connect(sizeBox, qOverload<int>(&QComboBox::activated), sizeBox, [sizeBox](int index) {
            const double chosen = index >= 0 ? sizeBox->itemData(index).toDouble() : SettingUtils::defEditorFontSize;
            TaskUtils::fireAndForget(SettingUtils::editorFontSize().setValue(chosen), QStringLiteral("font size"));
        });
        auto *swatch = new OvContainer({.width = 24,
            .height = 24,
            .color = EditorThemeUtils::editorFontColor(),
            .borderRadius = 3,
            .borderColor = QColor::fromRgba(0xFFECECEC),
            .borderWidth = 0.8});
        swatch->setObjectName(QStringLiteral("colour"));
        QPointer<OvContainer> swatchRef = swatch;
        swatch->setCursor(Qt::PointingHandCursor);
        auto *sizeRow = new QWidget;
        auto *sizeLayout = new QHBoxLayout(sizeRow);
        sizeLayout->setContentsMargins(0, 0, 0, 0);
        sizeLayout->setSpacing(10);
        sizeLayout->addWidget(sizeBox, 1);
        // The swatch reacts to the release of a click, with the click's place.
        auto *tap = new OvContainer(
            {.child = swatch, .onTapUp = [swatchRef](QPointF at) {
                 if (!swatchRef)
                     return;
                 // The popup wants window coordinates, so the point is mapped up to the navigator:
                 // a click 10 px down a swatch that lies at y = 200 gives 210, and the popup opens
                 // at 226.
                 const OvNavigator *nav = OvNavigator::of(swatchRef);
                 const QPoint pos = nav ? swatchRef->mapTo(nav, at.toPoint()) : at.toPoint();
                 // The callback captures nothing from the panel. Each picked colour changes a
                 // watched setting and so rebuilds the panel, replacing the swatch while the popup
                 // is still open.
                 auto *dialog = new EditorColorDialog(EditorThemeUtils::editorFontColor(), [](QColor c) {
                     TaskUtils::fireAndForget(EditorThemeUtils::setEditorFontColor(IntColorComponents::getValue(c)),
                         QStringLiteral("font colour"));
                 });
                 dialog->show(swatchRef, pos);
             }});
        sizeLayout->addWidget(tap, 0, Qt::AlignVCenter);
        layout->addWidget(sizeRow);

        auto *bold = EditorSettingControls::toggleCell(
            QStringLiteral("bold"), weight == OvFontWeight::Bold, 52, theme.text99, [] {
                // The toggle knows two states: any weight other than Bold becomes Bold, and Bold
                // becomes Normal. Another weight chosen in the phone sheet is therefore not
                // restored by a second tap.
                Setting<OvFontWeight> &w = SettingUtils::ovFontWeight();
                const OvFontWeight next
                    = w.getValue() == OvFontWeight::Bold ? OvFontWeight::Normal : OvFontWeight::Bold;
                TaskUtils::fireAndForget(w.setValue(next), QStringLiteral("font weight"));
            });
        auto *italicCell = EditorSettingControls::toggleCell(
            QStringLiteral("italic"), italic, 52, theme.text99, [] { flip(SettingUtils::editorFontItalic()); });
        auto *underlineCell = EditorSettingControls::toggleCell(QStringLiteral("underline"), underline, 52,
            theme.text99, [] { flip(SettingUtils::editorFontUnderline()); });
        auto *toggles = new QWidget;
        auto *toggleLayout = new QHBoxLayout(toggles);
        toggleLayout->setContentsMargins(0, 0, 0, 0);
        toggleLayout->setSpacing(0);
        // The stretches at both ends centre the three cells.
        toggleLayout->addStretch(1);
        toggleLayout->addWidget(bold);
        // 18 px apart where there is room; a panel at its least width draws them closer, whole.
        toggleLayout->addSpacerItem(new QSpacerItem(toggleGap, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        toggleLayout->addWidget(italicCell);
        toggleLayout->addSpacerItem(new QSpacerItem(toggleGap, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        toggleLayout->addWidget(underlineCell);
        toggleLayout->addStretch(1);
        layout->addWidget(toggles);
        // Takes up the spare height, so the rows stay together at the top.
        layout->addStretch(1);
        return column;
    });
}
