// Shared by every unit test executable: nothing yet beyond the GoogleTest main.
