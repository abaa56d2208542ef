#pragma once
// The program's units opened before the start-up data module runs, in a fixed order,
// and closed again in the reverse order: the picture class TProgramUnits {
public:
    TProgramUnits();
    ~TProgramUnits();
    TProgramUnits(const TProgramUnits&) = delete;
    TProgramUnits& operator=(const TProgramUnits&) = delete;
};
