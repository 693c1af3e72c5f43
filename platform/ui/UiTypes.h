#pragma once
// Registers the UI toolkit's components (Canvas, RectTransform, Image, Text, Button, Toggle,
// ToggleGroup, Slider); safe to call any number of times.
namespace zk {
void registerUiTypes();
}  // namespace zk
