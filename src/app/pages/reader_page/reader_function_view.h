#pragma once

#include <functional>

#include <QPointer>

#include "widgets/ov_item/ov_item_slider.h"

#include "widgets/ov_view/ov_stateless_view.h"

class ReaderLogic;

// The reading mode's function panel over the whole screen: a bar with the back button at the top, a clear
// middle that hides the panel when pressed, and at the bottom the reading settings (font size, line spacing,
// style; shown on demand) over the catalogue, night or day, and settings buttons. Shown while the logic's
// isShowFunction is set.
class ReaderFunctionView final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderFunctionView)

public:
    static constexpr int topStripHeight = 24;
    static constexpr int barHeight = 46;
    static constexpr int buttonRowHeight = 90;

    explicit ReaderFunctionView(ReaderLogic *logic, QWidget *parent = nullptr);

Q_SIGNALS:
    void closeRequested();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildTopBar();
    QWidget *buildSettings();
    // A slider of the settings part: each change is stored by store, and the end of a drag cuts the pages again.
    OvItemSlider *cutSlider(OvNumber value, double reset, double minimum, double maximum, int divisions,
        QString (*format)(double), std::function<void(double)> store);
    QWidget *buildButtons();

    QPointer<ReaderLogic> m_logic;
};
