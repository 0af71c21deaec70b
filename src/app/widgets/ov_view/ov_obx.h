#pragma once

#include <functional>

#include "widgets/ov_view/ov_view_base.h"

// A reactive region: builds its content with a function and builds it again, alone, when an observable the
// function watched changes.
//
//     new OvObx([logic](OvObx &obx) { return new BookCount(obx.watch(logic->count)); }, parent);
class OvObx final : public OvViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvObx)

public:
    using Builder = std::function<QWidget *(OvObx &)>;

    explicit OvObx(Builder builder, QWidget *parent = nullptr);

private:
    QWidget *buildContent() override;

    Builder m_builder;
};
