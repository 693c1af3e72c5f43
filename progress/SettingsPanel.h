#pragma once
// The settings panel of the level and of the menu: the music and sound switches, the steering
// scheme and the graphics quality, all kept in the progress store. The two managers drive the
// same panel; each keeps the widgets as its own fields (its scene names them there) and makes a
// panel over them for each operation, so the operations with the game's names on the managers
// are one line each.
//
// Every operation runs under the manager's guard with the operation's name: a failing step is
// logged with the manager as context and the steps after it are skipped.
//
// The displays set the toggles without notifying them: a toggle's bound operation (the quality
// toggles call GraphicFunc) would otherwise run on every display and change the engine's quality
// level, which only the player's choice may do.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"

namespace zk {

class AudioSource;
class Component;
class SceneObject;
class Toggle;

class SettingsPanel {
  public:
    // The panel over a manager's widgets: its effects source (which plays the click) and the
    // clip of the click, the music source, the shown marks of both switches, the steering
    // toggles and the three quality toggles, in fields of these names.
    template <class Manager>
    explicit SettingsPanel(Manager& m)
        : owner_(&m),
          clickClip_(&m.buttonClickSound),
          sound_(&m.sound),
          music_(&m.music),
          soundOn_(&m.soundOn),
          soundOff_(&m.soundOff),
          musicOn_(&m.musicOn),
          musicOff_(&m.musicOff),
          arrow_(&m.arrowToggle),
          tilt_(&m.tiltToggle),
          low_(&m.low),
          medium_(&m.medium),
          high_(&m.high) {}

    // Shows the stored on/off state of "music" or "Sound" (1 when never written) and sets its
    // source's volume; other stored values leave everything as it is.
    void MusicManage() const;
    void SoundManage() const;
    // A click, the switch stored, then its display.
    void MusicOn() const;
    void MusicOff() const;
    void SoundOn() const;
    void SoundOff() const;
    // A click and the steering scheme stored ("Controls": 0 arrows, 1 tilt). Steering follows
    // the store every frame; what the panel shows follows at the next ControlOnStart.
    void ArrowControl() const;
    void TiltControl() const;
    // Shows the stored steering scheme on its toggles, then hands it to `layOut` (the level
    // places its on-screen buttons for it); an unknown scheme shows and lays out nothing.
    void ControlOnStart(const std::function<void(int scheme)>& layOut = {}) const;
    // Shows the stored quality (0, 2 or 4) on its toggles without putting it in force.
    void Quality() const;
    // Puts quality `val` in force and stores it. A lasting choice also ends the menu's guessing
    // from the device's memory ("Memory" := 1); any other lasts until the next guess.
    void GraphicFunc(int val, bool lasting) const;

  private:
    void guarded(const char* operation, const std::function<void()>& steps) const;
    void click() const;
    void manageSwitch(std::string_view key, Ref<SceneObject>& onMark, Ref<SceneObject>& offMark,
                      Ref<AudioSource>& source) const;
    void setSwitch(const char* operation, std::string_view key, int value,
                   void (SettingsPanel::*show)() const) const;
    void setScheme(const char* operation, int scheme) const;

    Component* owner_;
    const std::string* clickClip_;
    Ref<AudioSource>* sound_;
    Ref<AudioSource>* music_;
    Ref<SceneObject>* soundOn_;
    Ref<SceneObject>* soundOff_;
    Ref<SceneObject>* musicOn_;
    Ref<SceneObject>* musicOff_;
    Ref<Toggle>* arrow_;
    Ref<Toggle>* tilt_;
    Ref<Toggle>* low_;
    Ref<Toggle>* medium_;
    Ref<Toggle>* high_;
};

}  // namespace zk
