// Platform layer: the Qt stand-ins for the Windows interfaces the windows use.
