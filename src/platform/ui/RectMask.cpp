#include "platform/ui/RectMask.h"
