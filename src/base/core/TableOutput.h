#pragma once
// The value table copied or printed for the range the range dialog has set.
// Implemented by the output subsystem.

class TableOutput {
public:
    virtual ~TableOutput() = default;

    virtual void CopyTabelle() = 0;
    virtual void PrintTabelle() = 0;
    // The pages PrintTabelle would print, in a print preview.
    virtual void PreviewTable() = 0;
};
