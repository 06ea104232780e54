#pragma once

class ZTSprite;

// The Delete command while the selected sprite shows an image or a movie face as selected (a click on the
// face chose it): the face loses that picture or movie, and the sprite stays.
class FaceMediaDeletion
{
public:
    // Empties the image unit (an image face is selected) or the movie unit (a movie face is) of the faces
    // of every selected sprite: those of the inspector's selected surface rows, or the selected face when
    // none is, as one undo step "Set Texture". A locked sprite keeps everything. Answers false when no
    // image or movie face is selected, so that the command deletes something else.
    static bool DeleteSelectedFaceMedia(ZTSprite& selected);
};
