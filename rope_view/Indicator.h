// The attach indicator that follows the rope end.
#pragma once
#include "engine/Component.h"

class Indicator : public engine::Component {};
