#include "dialogs/welcome/welcome_slide.h"

#include "dialogs/welcome/welcome_texts.h"

namespace T = WelcomeTexts;

const std::array<WelcomeSlide, 3> &WelcomeSlide::all()
{
    static const std::array<WelcomeSlide, 3> slides{{
        {IconShape::FactCheck,
         T::labelsStep,
         T::labelsTitle,
         T::labelsBody,
         {T::labelsPoint1, T::labelsPoint2, T::labelsPoint3}},
        {IconShape::Hierarchy,
         T::graphStep,
         T::graphTitle,
         T::graphBody,
         {T::graphPoint1, T::graphPoint2, T::graphPoint3}},
        {IconShape::Tune,
         T::subscribeStep,
         T::subscribeTitle,
         T::subscribeBody,
         {T::subscribePoint1, T::subscribePoint2, T::subscribePoint3}},
    }};
    return slides;
}
