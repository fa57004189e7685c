#pragma once

enum tkPrimitiveMode {
    TK_PRIMITIVE_TRIANGLES = 0,
    TK_PRIMITIVE_TRIANGLE_STRIP = 1,
    TK_PRIMITIVE_TRIANGLE_FAN = 2,
    TK_PRIMITIVE_LINES = 3,
    TK_PRIMITIVE_LINE_STRIP = 4,
    TK_PRIMITIVE_LINE_LOOP = 5,
    TK_PRIMITIVE_POINTS = 6,
};

// Int-based like tkBlendMode: unknown modes are valid values that callers report.
enum tkPolyRenderMode : int {
    TK_MESH_POINTS = 0,
    TK_MESH_WIREFRAME = 1,
    TK_MESH_FILL = 2,
};

// Int-based, so every int is a valid value: modes other than 1 to 5 change nothing.
enum tkBlendMode : int {
    TK_BLENDMODE_DISABLED = 0,
    TK_BLENDMODE_ALPHA = 1,
    TK_BLENDMODE_ADD = 2,
    TK_BLENDMODE_SUBTRACT = 3,
    TK_BLENDMODE_MULTIPLY = 4,
    TK_BLENDMODE_SCREEN = 5,
};
