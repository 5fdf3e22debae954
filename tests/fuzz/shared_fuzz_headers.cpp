// Holds the precompiled headers the fuzz targets share.
