#pragma once

#include <functional>

#include <QFont>
#include <QString>

#include "widgets/ov_theme/ov_base_theme.h"

class QWidget;
class VolumeChoice;

// The parts the two chapter dialogs share.
namespace ChapterDialogParts {

// A font of the interface at a size in logical pixels, after the interface scale when scaled.
struct FontSpec
{
    qreal pixels = 16;
    bool scaled = true;
    int weight = 400;
};

QFont font(const FontSpec &size);
// A plain-text label in text33.
QWidget *label(const OvBaseTheme &colors, const QString &text, const FontSpec &size);

// The centred title in text33, medium weight, with the given space above and below.
QWidget *header(const OvBaseTheme &colors, const QString &text, const FontSpec &size, int above, int below);

// "选择分卷", 20 px of space and the dropdown of the choice filling the row, inset 20 px at the sides; rebuilt
// when the entries or the selection change. onChosen gets the index of the chosen entry.
QWidget *volumeRow(const OvBaseTheme &colors, VolumeChoice *choice, const FontSpec &labelFont,
    const FontSpec &entryFont, std::function<void(int)> onChosen);

// "取消", which closes the dialog around it, and "确定".
QWidget *footer(const OvBaseTheme &colors, std::function<void()> onCancel, std::function<void()> onConfirm);

} // namespace ChapterDialogParts
