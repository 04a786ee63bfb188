#pragma once
// The gui's current selection: the element that has the keyboard (a text field being typed in)
// or a held widget.
namespace vox {

// Clears the selection, so a focused text field lets the keyboard go, unless a mouse button is
// held (a click or drag in progress keeps what it holds). Call inside a gui frame.
void DeselectCarefully();

}  // namespace vox
