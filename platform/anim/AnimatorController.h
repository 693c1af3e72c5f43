#pragma once
// The animator's controller: its parameters, its layers and each layer's state machine. A
// controller is shared, read-only data; each Animator keeps its own playing state. Controllers
// are made in code and registered by name, and a scene's Animator names the one it plays.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Motion.h"

namespace zk {

struct AnimState {
    std::string name;
    std::shared_ptr<Motion> motion;  // nullptr: the layer gives nothing while here
    float speed = 1;
    bool loop = true;
    // A state that does not loop goes on to this one when it has played once (-1: stays).
    int exitTo = -1;
    float exitFade = 0.2f;
};

// From a state (or from any state, when `from` is -1) to `to` when `trigger` is set; the
// trigger is used up.
struct AnimTransition {
    int from = -1;
    int to = 0;
    std::string trigger;
    float fade = 0.15f;
};

struct AnimLayer {
    std::string name;
    float defaultWeight = 1;
    bool ikPass = false;  // the animator's IK pass runs for this layer
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void addFloat(const std::string& parameter, float value = 0) { floats_[parameter] = value; }
    void addTrigger(const std::string& trigger) { triggers_.push_back(trigger); }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::vector<std::string>& triggers() const { return triggers_; }

    // Returns the new layer's index.
    int addLayer(std::string name, float defaultWeight, bool ikPass = false);
    // Returns the state's index in its layer; the first state is the default one.
    int addState(int layer, AnimState state);
    void addTransition(int layer, AnimTransition transition);
    int stateIndex(int layer, const std::string& name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    const AnimLayer& layer(int i) const { return layers_.at(static_cast<std::size_t>(i)); }
    AnimLayer& layer(int i) { return layers_.at(static_cast<std::size_t>(i)); }

  private:
    std::string name_;
    std::map<std::string, float> floats_;
    std::vector<std::string> triggers_;
    std::vector<AnimLayer> layers_;
};

// Controllers by name, each built once by its registered maker.
class AnimatorControllerLibrary {
  public:
    using Maker = std::function<std::shared_ptr<AnimatorController>()>;
    static void registerController(const std::string& name, Maker maker);
    static bool knows(const std::string& name);
    // nullptr for an unknown name.
    static std::shared_ptr<const AnimatorController> get(const std::string& name);
};

}  // namespace zk
