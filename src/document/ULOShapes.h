#pragma once
// The shape layout objects: rectangle, circle, line, curve and decorated line.

// Makes the shape objects known to component streams.
void RegisterShapeObjectClasses();
