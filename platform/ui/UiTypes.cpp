/*
 * Enters the UI component classes in the type registry under their class names. Image and Text are
 * tied to Graphic, and Button, Toggle and Slider to Selectable, through the second template
 * argument; both of those are themselves added first.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace zk {

void registerUiTypes() {
    Registry& r = Registry::instance();
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Graphic>("Graphic");
    r.add<MeshModifier>("MeshModifier");
    r.add<Image, Graphic>("Image");
    r.add<Text, Graphic>("Text");
    r.add<Selectable>("Selectable");
    r.add<Button, Selectable>("Button");
    r.add<Toggle, Selectable>("Toggle");
    r.add<ToggleGroup>("ToggleGroup");
    r.add<Slider, Selectable>("Slider");
}

}  // namespace zk
