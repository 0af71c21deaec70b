/*
 * Hands itself to the stored function to get its content; an empty function gives none.
 */
#include "widgets/ov_view/ov_obx.h"

OvObx::OvObx(Builder builder, QWidget *parent)
    : OvViewBase(parent)
    , m_builder(std::move(builder))
{ }

QWidget *OvObx::buildContent()
{
    return m_builder ? m_builder(*this) : nullptr;
}
