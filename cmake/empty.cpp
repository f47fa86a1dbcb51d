// Deliverables are assembled from the static SDK components.
