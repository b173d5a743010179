// RectMask and Mask carry only data; their readers are the pointer raycast
// (engine/EventSystem.cpp) and the drawing back end.
#include "engine/RectMask.h"
