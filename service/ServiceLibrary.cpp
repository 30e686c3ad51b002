// Placeholder translation unit; the service door lives in this folder.
