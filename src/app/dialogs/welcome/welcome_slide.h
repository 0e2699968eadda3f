#pragma once

#include "widgets/painted_icon.h"

#include <QString>

#include <array>

// One page of the welcome tutorial.
struct WelcomeSlide
{
    IconShape icon;
    QString step;
    QString title;
    QString body;
    std::array<QString, 3> points;

    // The tutorial's pages, in order.
    static const std::array<WelcomeSlide, 3> &all();
};
