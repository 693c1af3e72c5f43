/*
 * Builds controllers in code and hands them out by name. States are known by their position in
 * their layer, so a layer is filled before the transitions that lead into it. The library stores a
 * maker for each name and runs it on the first request; later requests share that one result.
 */
#include "platform/anim/AnimatorController.h"

#include <stdexcept>

namespace zk {

int AnimatorController::addLayer(std::string name, float defaultWeight, bool ikPass) {
    AnimLayer l;
    l.name = std::move(name);
    l.defaultWeight = defaultWeight;
    l.ikPass = ikPass;
    layers_.push_back(std::move(l));
    return layerCount() - 1;
}

int AnimatorController::addState(int layerIndex, AnimState state) {
    AnimLayer& l = layer(layerIndex);
    l.states.push_back(std::move(state));
    return static_cast<int>(l.states.size()) - 1;
}

void AnimatorController::addTransition(int layerIndex, AnimTransition transition) {
    AnimLayer& l = layer(layerIndex);
    // With two states in the layer, targets 0 and 1 pass and 2 throws.
    if (transition.to < 0 || transition.to >= static_cast<int>(l.states.size()))
        throw std::out_of_range("transition to a missing state in layer '" + l.name + "'");
    l.transitions.push_back(std::move(transition));
}

int AnimatorController::stateIndex(int layerIndex, const std::string& name) const {
    const AnimLayer& l = layer(layerIndex);
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {
struct Entry {
    AnimatorControllerLibrary::Maker maker;
    std::shared_ptr<const AnimatorController> built;
};
// Built on the first call, so static initialisers elsewhere may register controllers in whatever
// order they run.
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> e;
    return e;
}
}  // namespace

void AnimatorControllerLibrary::registerController(const std::string& name, Maker maker) {
    auto& e = entries();
    // The first registration of a name stays, so a controller already handed out is not replaced.
    if (!e.count(name)) e[name] = {std::move(maker), nullptr};
}

bool AnimatorControllerLibrary::knows(const std::string& name) {
    return entries().count(name) > 0;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::get(const std::string& name) {
    auto& e = entries();
    auto it = e.find(name);
    if (it == e.end()) return nullptr;
    // While the maker gives nullptr, nothing is kept and the next call runs it again.
    if (!it->second.built) it->second.built = it->second.maker();
    return it->second.built;
}

}  // namespace zk
