#pragma once

#include <optional>

#include "core/enums/editor_setting_type.h"
#include "widgets/ov_view/ov_stateful_view.h"

class OvObx;
class OvRoute;

// The phone-form page "更多设置" of the editor: the typesetting card ("排版设置": indent, blank lines, extra
// spaces) and the card "其他" (open at the end), in a scrolling column that follows the settings. The card of the
// page's type has its title marked in the danger colour. The desktop edits the same settings in its more panel.
class EditorSettingPage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorSettingPage)

public:
    explicit EditorSettingPage(std::optional<EditorSettingType> type = std::nullopt, QWidget *parent = nullptr);

    // Pushes the page on the root navigator; returns its route, or null without a window.
    static OvRoute *start(std::optional<EditorSettingType> type = std::nullopt);

    std::optional<EditorSettingType> type() const { return m_type; }

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildInputAndComposeCard(OvObx &obx) const;
    QWidget *buildOtherCard(OvObx &obx) const;

    std::optional<EditorSettingType> m_type;
};
