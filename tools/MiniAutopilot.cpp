/*
 * Plays a mini level unattended by working its pedals, and measures the ride. Attaching needs the
 * manager, car and input components in the scene, and registers the pilot as an engine system.
 * Each poll first looks for an end to the run, then updates the distance and top speed, then picks
 * one pedal state from the car's angle, spin and speed. Once finished, polls do nothing, so the
 * summary reports frozen figures.
 */
#include "tools/MiniAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mini/CarController.h"
#include "mini/CarInput.h"
#include "mini/GameManagerMini.h"
#include "platform/physics2d/RigidBody2D.h"

namespace zk {

std::shared_ptr<MiniAutopilot> MiniAutopilot::attach(Engine& engine, Options options) {
    auto* manager = engine.findComponent<GameManagerMini>();
    auto* car = engine.findComponent<CarController>();
    auto* input = engine.findComponent<CarInput>();
    if (!manager || !car || !input) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<MiniAutopilot> pilot(
        new MiniAutopilot(engine, *manager, *car, *input, options));
    engine.addSystem(pilot);
    return pilot;
}

MiniAutopilot::MiniAutopilot(Engine& engine, GameManagerMini& manager, CarController& car,
                             CarInput& input, Options options)
    : engine_(engine), manager_(&manager), car_(&car), input_(&input), options_(options) {
    // The time limit counts from here, so any wait before the run starts uses it up too.
    start_ = engine.frameTime().gameTime;
    startX_ = car.object().position().x;
    level_ = manager.selectedLevel();
}

void MiniAutopilot::press(int pedal) {
    // Only changes reach the input. The initial 2 matches no request, so even a first press(0)
    // goes through.
    if (pedal == pedal_) return;
    pedal_ = pedal;
    CarInput& in = *input_;
    if (pedal > 0) {
        in.Gas();
    } else if (pedal < 0) {
        in.Brake();
    } else {
        in.ReleaseGasBrake();
    }
}

void MiniAutopilot::pollInput() {
    if (finished_) return;
    GameManagerMini* m = manager_.get();
    CarController* car = car_.get();
    if (!m || !car || !input_) {
        finish();
        return;
    }
    seconds_ = engine_.frameTime().gameTime - start_;
    if (m->Finished) {
        completed_ = true;
        finish();
        return;
    }
    // The run starts with the scene's first frame; once started, only the failure stops it.
    if (m->Started) seenStart_ = true;
    // Finished is tested earlier, so a completed run whose Started has dropped is not counted as
    // failed.
    if (!m->Started && seenStart_) {
        failed_ = true;
        finish();
        return;
    }
    if (seconds_ > options_.timeLimit) {
        finish();
        return;
    }
    SceneObject& body = car->object();
    metres_ = std::max(metres_, body.position().x - startX_);
    topKmh_ = std::max(topKmh_, std::abs(car->speed) * 3.6f);
    // Until the pedals are linked (0.3 s in), a press would be lost: wait for it.
    if (!input_->carController) return;

    auto* rb = body.getComponent<RigidBody2D>();
    float angle = rb ? rb->rotation() : 0;  // counter-clockwise: nose up is positive
    // Wraps whole turns away: 350 becomes -10, a slightly dropped nose.
    angle = std::remainder(angle, 360.0f);
    float spin = rb ? rb->angularVelocity() : 0;
    int pedal = 1;
    if (options_.naive) {
        press(pedal);
        return;
    }
    if (!car->isGrounded) {
        // Level the car for the landing, a little nose-up; lead the spin so it does not swing.
        float error = angle + 0.35f * spin - 4.0f;
        // At angle 10 and spin 20 the error is 10 + 7 - 4 = 13, so it brakes; within 6 either way
        // it leaves the pedals alone.
        pedal = error < -6 ? 1 : error > 6 ? -1 : 0;
    } else if (angle > 38 || std::abs(car->speed) > car->maxSpeed - 0.5f) {
        pedal = 0;
    }
    press(pedal);
}

void MiniAutopilot::finish() {
    finished_ = true;
    if (input_) press(0);
}

std::string MiniAutopilot::summary() const {
    char line[256];
    const char* how = completed_ ? "level complete" : failed_ ? "level failed" : "ran out of time";
    // snprintf cuts an overlong line to fit and still terminates it.
    std::snprintf(line, sizeof line,
                  "autopilot: %s in %.1f s, mini level %d, %.1f m, coins %d, top %.1f km/h", how,
                  seconds_, level_, metres_, manager_ ? manager_->Coins : 0, topKmh_);
    return line;
}

}  // namespace zk
