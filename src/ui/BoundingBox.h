#pragma once
// Declares, on a direct child of a view, the rectangle of that view that must stay visible: the
// object's position is its centre and its local scale x and y its width and height, in the view's own
// units. The view is moved and uniformly scaled to fit the GUI camera for any screen shape, sitting
// as aligned when the screen is relatively wider or taller than the rectangle. Fits again when the
// screen size changes.

#include "engine/core/Bounds.h"
#include "engine/scene/Component.h"

namespace game {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Center = 0, Top = 1, Bottom = 2 };

class BoundingBox : public engine::Component {
public:
    // On a notched phone in portrait this share of the view height stays free at the top.
    static constexpr float NotchInset = 0.03f;
    static constexpr float TvSafeArea = 0.9f;

    // Record fit requests but never move or scale the view.
    bool DisableAlignment = false;
    // Where the rectangle sits when the screen is relatively wider.
    HorizontalAlignment Alignment = HorizontalAlignment::Center;
    // Where it sits when the screen is relatively taller.
    game::VerticalAlignment VerticalAlignment = game::VerticalAlignment::Center;

    engine::Bounds Bounds() const;
    void Apply();
    // A fit request with an explicit rectangle; a request like the last one on the same screen does nothing.
    void ApplyWithBounds(const engine::Bounds& bounds);

    void OnStarted() override;
    void OnTick() override;

private:
    void Fit(const engine::Bounds& bounds);

    int width = 0;
    int height = 0;
    engine::Bounds appliedBounds;
};

}  // namespace game
