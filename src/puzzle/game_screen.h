#pragma once

// Everything the game screen is made of.

#include "puzzle/game_data_manager.h"
#include "puzzle/game_state_manager.h"
#include "puzzle/hud_manager.h"
#include "puzzle/keyboard_manager.h"
#include "puzzle/object_manager.h"
#include "puzzle/objects_manager.h"
#include "puzzle/saved_state_manager.h"
#include "puzzle/scene_camera_manager.h"
#include "puzzle/word_manager.h"
