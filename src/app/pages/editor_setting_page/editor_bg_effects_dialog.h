#pragma once

#include <QList>

#include "pages/editor_page/editor_bg_effects.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The phone-form sheet "背景特效": the seven effects, the stored one framed. An effect stores its name and its
// text colour at once; any effect but "原图" is refused over a solid-colour background. The list is made when
// the sheet is made, so "原图" brings back the text colour of that moment.
class EditorBgEffectsDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBgEffectsDialog)

public:
    static constexpr int cellSize = 62;
    static constexpr int gap = 10;
    static constexpr const char *onlyPictures = "特效功能仅对图片背景有效";

    explicit EditorBgEffectsDialog(QWidget *parent = nullptr);

    // Shows the sheet with a transparent barrier and no animation; returns at once.
    static void show();

    const QList<EffectsBean> &effects() const { return m_effects; }
    // What a tap on the effect's cell does.
    static void choose(const EffectsBean &effect);

    QWidget *buildItem(const EffectsBean &effect);

protected:
    QWidget *onBuild() override;

private:
    QList<EffectsBean> m_effects;
};
