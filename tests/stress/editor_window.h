// The editor's window seen from another process of the same Wine session: found by its
// class and posted messages as any process may post them, in batches that the editor
// works off before the next one, so that no backlog builds up in its queue.
#pragma once
#include <windows.h>

struct EditorWindow {
    HWND window;
    DWORD processId;
};

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Waits up to a few seconds for a window of class "Bspline" to exist.
EditorWindow FindEditorWindow();

void PostToEditor(const EditorWindow& editor, const PostedMessage& message);

// Returns once the editor has taken every message posted to it so far, those that its
// own TranslateMessage added included. Fails when the editor stops answering.
void DrainEditorQueue(const EditorWindow& editor);
