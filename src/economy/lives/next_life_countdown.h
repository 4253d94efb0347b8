#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Vantor::Lives {

// The countdown to the next life shown by the no-more-lives popups and the lives panel. It
// runs on the fixed physics step, redraws once a second, and once it has run out asks the
// lives module again on every step (which applies the regeneration) until it is restarted.
class NextLifeCountdown : public engine::Component {
public:
    engine::Event<const std::string&> Redraw;  // the countdown text, at start and each second
    engine::Event<> Elapsed;                   // each step while run out, after the lives were asked

    // Seconds to the next life from the lives module and the server clock, plus one.
    void Restart();
    float timer = 0;
    float refreshTimer = 0;

    // "mm:ss" of whole minutes and seconds (two digits below 10, negative parts as 00).
    static std::string CountdownText(float seconds);

protected:
    void FixedUpdate(float dt) override;
};

}  // namespace Vantor::Lives
