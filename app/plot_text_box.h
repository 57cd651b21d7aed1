#pragma once
// The plot's text box edited as text: written to "TextBoxInfo.edt" in the
// current folder, opened in the user's text editor (started with an
// argument vector, as the platform layer finds it) and waited for, read
// back, kept as the next run's default text box ("TextBoxInfoDefault.edt"
// in the program folder) and drawn by a refresh of the plot. When no editor
// can be started the platform says so and nothing changes. A working file
// that cannot be written is said ("File not written") and the editor is
// not started; a default file that cannot be written is said and keeps
// what it held; the text box stays as the user left it.
namespace app {

inline constexpr const char* kTextBoxFileName = "TextBoxInfo.edt";

// The menu item "&Plot text box..." and hot spot 10; returns TRUE.
int PLOT_TEXT_BOX_DIALOG();

}  // namespace app
