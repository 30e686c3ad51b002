-- The media types of the media manager: the name of each type a medium
-- (MMMedia.MediaTypeId) or a library (MMLibrary.DefaultMediaTypeId) names.
CREATE TABLE IF NOT EXISTS MMMediaType (
  MediaTypeId INTEGER PRIMARY KEY,
  MediaTypeName TEXT NOT NULL
);
