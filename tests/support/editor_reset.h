// Puts every part of the editor's state back to its start-of-run values and the frame
// buffer to zero with intact guards, so that each test case starts from a known run.
#pragma once

void ResetEditor();
