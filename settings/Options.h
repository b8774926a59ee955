#pragma once

// Where the window stays among the others (the stored Layer option).
enum class Layer { Normal = 0, OnTop = 1, Below = 2 };
